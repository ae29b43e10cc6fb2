#include "KernelUtil.h"
#include "LogFile.h"
#include "MapiMailer.h"
#include "kernel/AssertStream.h"
#include "kernel/KernelGlobals.h"

namespace {
// Kept together so they come up in this order and go in reverse, whichever
// translation unit reaches for them first.
struct stKernelGlobals
{
    CAssertStream assertStream;
    CLogFile logFile;
    CMapiMailer mailer;
};

stKernelGlobals& Globals()
{
    static stKernelGlobals s_Globals;
    return s_Globals;
}

// Brings them up at load even when nothing uses them earlier.
[[maybe_unused]] const bool kStarted = (Globals(), true);
}  // namespace

void StartKernelGlobals()
{
    Globals();
}

std::ostream& GetAssertStream()
{
    return Globals().assertStream;
}

std::string& GetAssertStreamText()
{
    return Globals().assertStream.Text();
}

CLogFile& GetLogFile()
{
    return Globals().logFile;
}

CMapiMailer& GetMapiMailer()
{
    return Globals().mailer;
}
