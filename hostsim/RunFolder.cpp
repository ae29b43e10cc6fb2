#include "hostsim/RunFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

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
        std::error_code error;
        fs::remove_all(m_strPath, error);
    }
}
