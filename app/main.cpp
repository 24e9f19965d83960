// The skyclash program: the window, or --headless for automation.
int main() { return 0; }
