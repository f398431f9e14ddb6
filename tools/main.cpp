// tolvex-host: the stand-in for the host application (its commands come with the store layer).
int main() { return 0; }
