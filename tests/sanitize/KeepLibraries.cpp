// Linked into the test programs of the sanitize build. The graphics driver keeps a few allocations until the process
// ends, and unloads itself before the leak check runs, which then cannot tell whose they are. Keeping every loaded
// library lets the check name the driver, so that leaks.supp can pass over it alone.
extern "C" int dlclose(void* /*library*/) {
    return 0;
}
