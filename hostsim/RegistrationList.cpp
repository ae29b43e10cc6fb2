#include "hostsim/RegistrationList.h"

#include <algorithm>
#include <set>
#include "Event.h"
#include "hostsim/SimHost.h"

namespace {
struct CallbackKindRow
{
    int nKind;
    const char* szName;
};
// The callback kinds the stand-in host invokes, by what they answer.
const CallbackKindRow kCallbackKinds[] = {
    {10, "has-tip"},    {13, "cell-click"}, {15, "slot-click"},   {17, "draw"},
    {22, "paint"},      {31, "tip-text"},   {33, "box-answer"},   {34, "number-input"},
};

// Kind 17 gives "17 (draw)"; a kind missing from the table gives only its number.
std::string CallbackKindName(int nKind)
{
    for (const CallbackKindRow& row : kCallbackKinds)
        if (row.nKind == nKind)
            return std::to_string(nKind) + " (" + row.szName + ")";
    return std::to_string(nKind);
}

// "any" stands for the 0 of a subscription that takes every id.
std::string IdOrAny(int nId)
{
    return nId == 0 ? "any" : std::to_string(nId);
}

std::string SubscriptionText(const SimModuleManager::Subscription& sub)
{
    // A server-message subscription shows only its message id; any other shows category and id, so
    // category 0 with id 5 gives "event any 5".
    if (sub.nCategory == kEvtCatServerMsg)
        return "message " + IdOrAny(sub.nEventId);
    return "event " + IdOrAny(sub.nCategory) + " " + IdOrAny(sub.nEventId);
}

// A line of a module's list and the member it belongs to, if it names one.
struct ListItem
{
    std::string strText;
    const char* szMember;
};

// The members in one column, after the longest item that names one.
void AppendItems(const std::vector<ListItem>& items, std::vector<std::string>& lines)
{
    // The width counts only items that name a member, so subscription texts never widen the
    // column. With "lua a" and "lua abc", every member starts two spaces after "lua abc".
    size_t nWidth = 0;
    for (const ListItem& item : items)
        if (item.szMember != nullptr)
            nWidth = std::max(nWidth, item.strText.size());
    for (const ListItem& item : items) {
        std::string strLine = "  " + item.strText;
        if (item.szMember != nullptr)
            strLine.append(nWidth - item.strText.size() + 2, ' ').append(item.szMember);
        lines.push_back(strLine);
    }
}

void AppendRegistrationsOf(const SimHost& host, int nModuleId, std::vector<std::string>& lines)
{
    std::vector<ListItem> items;
    // Subscriptions come first, then Lua functions, then callbacks, each in the host's listing
    // order.
    for (const auto& sub : host.manager.Subscriptions())
        if (sub.nModuleId == nModuleId)
            items.push_back({SubscriptionText(sub), nullptr});
    for (const auto& function : host.gameUI.LuaFunctions())
        if (function.nModuleId == nModuleId)
            items.push_back({"lua " + function.strName, function.szMember});
    for (const auto& callback : host.gameUI.Callbacks())
        if (callback.nModuleId == nModuleId)
            items.push_back({"callback " + CallbackKindName(callback.nKind) + " for " + IdOrAny(callback.nFilter), callback.szMember});
    AppendItems(items, lines);
}
}  // namespace

std::vector<std::string> RegistrationList(const SimHost& host)
{
    std::vector<std::string> lines;
    std::set<int> moduleIds;
    for (const auto& game : host.manager.GameModules()) {
        // Recorded so that the second pass skips ids already shown under a module.
        moduleIds.insert(game.nId);
        lines.push_back("module " + std::to_string(game.nId) + " " + game.strName);
        AppendRegistrationsOf(host, game.nId, lines);
    }
    // A std::set keeps these ids ascending and drops duplicates gathered from subscriptions,
    // callbacks and UI registrations.
    std::set<int> otherIds;
    for (const auto& sub : host.manager.Subscriptions())
        otherIds.insert(sub.nModuleId);
    for (const auto& callback : host.gameUI.Callbacks())
        otherIds.insert(callback.nModuleId);
    for (int nId : host.gameUI.RegisteredModuleIds())
        otherIds.insert(nId);
    for (int nId : otherIds) {
        if (moduleIds.count(nId) != 0)
            continue;
        // Such an id, for example 0, gets a header saying no module has it, then its items listed
        // as above.
        lines.push_back("module id " + std::to_string(nId) + " (no module has this id)");
        AppendRegistrationsOf(host, nId, lines);
    }
    return lines;
}
