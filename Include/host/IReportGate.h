#pragma once

// What the host shows of an activity's report.
class IReportPanel
{
public:
    // True once the report dialog may be shown.
    virtual bool IsReportReady() = 0;
};

// The host's gate to activity reports, reached through its second face.
class IReportGate
{
public:
    // The report panel, or null.
    virtual IReportPanel* GetReportPanel() = 0;
};
