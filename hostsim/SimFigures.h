#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "IAvatar.h"

// A host figure: what was asked of it, in order.
class SimFigure : public IAvatar
{
public:
    struct Frame
    {
        int nLeft, nTop, nRight, nBottom;
        float fAngle;
    };

    SimFigure(int nId, std::string strClass) : nId(nId), strClass(std::move(strClass)) {}
    int GetId() override { return nId; }
    void SetModel(int nModelId) override { models.push_back(nModelId); }
    void SetPosition(int nX, int nY) override { positions.emplace_back(nX, nY); }
    void DrawFrame(int nLeft, int nTop, int nRight, int nBottom, float fAngle) override
    {
        frames.push_back({nLeft, nTop, nRight, nBottom, fAngle});
    }

    int nId;
    std::string strClass;
    std::vector<int> models;
    std::vector<std::pair<int, int>> positions;
    std::vector<Frame> frames;
};

// The figures made on the module manager, by id; ids start at 1 and are never reused.
class SimFigures
{
public:
    // A new figure, or null while making them is switched off.
    SimFigure* Create(const char* szClassName)
    {
        if (!bCanCreate)
            return nullptr;
        const int nId = m_nNextId++;
        auto& pFigure = m_figures[nId];
        pFigure = std::make_unique<SimFigure>(nId, szClassName ? szClassName : "");
        return pFigure.get();
    }
    void Destroy(int nId)
    {
        destroyed.push_back(nId);
        m_figures.erase(nId);
    }
    SimFigure* Find(int nId)
    {
        auto it = m_figures.find(nId);
        return it == m_figures.end() ? nullptr : it->second.get();
    }
    // The live figures, oldest first.
    std::vector<SimFigure*> Live() const
    {
        std::vector<SimFigure*> out;
        for (const auto& entry : m_figures)
            out.push_back(entry.second.get());
        return out;
    }

    bool bCanCreate = true;
    std::vector<int> destroyed;   // every DestroyObject id, in order

private:
    int m_nNextId = 1;
    std::map<int, std::unique_ptr<SimFigure>> m_figures;
};
