#pragma once
#include <string>

// The working folder of one hostsim run, where the modules write their state
// files: a fresh temporary folder, removed when the run ends, or a folder
// the caller names, created when missing and kept. The process works in it
// while the object lives and goes back to the caller's folder after. A
// temporary folder is removed also when an interrupt, hang-up or termination
// signal ends the run.
class RunFolder
{
public:
    // strKeptDir empty: a fresh temporary folder under $TMPDIR (or /tmp).
    explicit RunFolder(const std::string& strKeptDir);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // False, with Error() saying why, when the folder could not be made or entered.
    bool Entered() const { return m_bEntered; }
    const std::string& Error() const { return m_strError; }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strCallerDir;
    std::string m_strPath;
    std::string m_strError;
    bool m_bTemporary = false;
    bool m_bEntered = false;
};
