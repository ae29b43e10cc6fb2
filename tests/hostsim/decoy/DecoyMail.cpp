// A library named as the system mail library, for the test that no plug-in
// loads one: being loaded leaves a mark in the working folder.
#include <cstdio>

namespace {
__attribute__((constructor)) void MarkLoaded()
{
    if (FILE* pFile = std::fopen("mail-library-loaded", "w"))
        std::fclose(pFile);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) unsigned MAPISendMail(void*, void*, void*, unsigned, unsigned)
{
    return 0;
}
