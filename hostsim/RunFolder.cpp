#include "hostsim/RunFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The temporary folder of the run, for a signal that ends it early: the
// handler may only use what was made before (file-level, as a handler has
// no object to reach).
char s_szTemporary[4096];
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the folder with calls safe in a signal handler, then ends the
// process by the same signal.
void RemoveOnSignal(int nSignal)
{
    if (s_szTemporary[0] != '\0') {
        const pid_t nChild = fork();
        if (nChild == 0) {
            char szRm[] = "rm";
            char szFlags[] = "-rf";
            char* const argv[] = {szRm, szFlags, s_szTemporary, nullptr};
            execv("/bin/rm", argv);
            _exit(127);
        }
        if (nChild > 0)
            waitpid(nChild, nullptr, 0);
    }
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

void RemoveOnEndingSignals(const std::string& strPath)
{
    if (strPath.size() >= sizeof(s_szTemporary))
        return;
    strPath.copy(s_szTemporary, strPath.size());
    s_szTemporary[strPath.size()] = '\0';
    for (int nSignal : kEndingSignals)
        signal(nSignal, RemoveOnSignal);
}

void KeepDefaultSignals()
{
    for (int nSignal : kEndingSignals)
        signal(nSignal, SIG_DFL);
    s_szTemporary[0] = '\0';
}
}  // namespace

RunFolder::RunFolder(const std::string& strKeptDir)
{
    std::error_code error;
    m_strCallerDir = fs::current_path(error).string();
    if (strKeptDir.empty()) {
        const char* szTmp = std::getenv("TMPDIR");
        std::string strTemplate = std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/hostsim-XXXXXX";
        std::vector<char> name(strTemplate.begin(), strTemplate.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) {
            m_strError = "cannot make a working folder from " + strTemplate;
            return;
        }
        m_strPath = name.data();
        m_bTemporary = true;
        RemoveOnEndingSignals(m_strPath);
    } else {
        m_strPath = fs::absolute(strKeptDir, error).string();
        fs::create_directories(m_strPath, error);
        if (error) {
            m_strError = "cannot make the working folder " + m_strPath + ": " + error.message();
            return;
        }
    }
    if (chdir(m_strPath.c_str()) != 0) {
        m_strError = "cannot work in " + m_strPath;
        return;
    }
    m_bEntered = true;
}

RunFolder::~RunFolder()
{
    if (m_bEntered && !m_strCallerDir.empty() && chdir(m_strCallerDir.c_str()) != 0)
        m_bEntered = false;  // the folder may still be removed by its absolute path
    if (m_bTemporary) {
        KeepDefaultSignals();
        std::error_code error;
        fs::remove_all(m_strPath, error);
    }
}
