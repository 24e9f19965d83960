// Foundation layer.
