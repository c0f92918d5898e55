// The program of a floor check (CMakeLists.txt, "core"): it only has to link.
// Every object of one floor is linked with the floors below it, so a call from
// the floor to a routine of a higher floor fails the build here.
int main() { return 0; }
