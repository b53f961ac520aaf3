// LeakSanitizer: fontconfig keeps a pattern Qt's font database asked it for until the process
// ends (a library's own cache, not ours). Read only in sanitizer builds.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
