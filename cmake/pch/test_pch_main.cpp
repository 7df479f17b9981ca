// Owns the precompiled header the test programs reuse; never run.
int main() { return 0; }
