// The tape drive needs no preparing before a search nor releasing after it.
int main() { return 0; }
