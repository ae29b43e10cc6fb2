#pragma once

// The actor templates ("ActorSystem.ResTemplateMgr"), reached through its
// second face. The modules here only need it to be there.
class IResTemplateMgr
{
protected:
    virtual ~IResTemplateMgr() = default;
};
