// Owns the precompiled header the benchmarks reuse; never run.
int main() { return 0; }
