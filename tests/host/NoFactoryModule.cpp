// A module library that exports no factory: the host must run on without it.
extern "C" __attribute__((visibility("default"))) int NotAFactory()
{
    return 42;
}
