// Application support.
