/*
 * Records what the game does to the actor attach module, the title pictures and the object
 * factory, each only while the recorder keeps; the factory makes the pictures it hands out.
 */
#include "hostsim/SimPresentation.h"

#include "GameLogic/Shared/UIContexts.h"
#include "hostsim/DrawCall.h"

void SimActorAttach::AttachEffect(IEffect* pEffect, int nAttachPoint)
{
    m_recorder.Record([&] {
        const std::string strFile = m_effectMgr.FileOf(pEffect);
        attaches.push_back({strFile, nAttachPoint});
        m_recorder.Line("effect " + strFile + " attached at " + std::to_string(nAttachPoint));
    });
}

void SimTitlePicture::SetResource(int nId)
{
    nResourceId = nId;
    m_recorder.ShowDraw([&] { return DrawCall("SetResource").Object("title", nHandle).Number(nId); });
}

void SimTitlePicture::DrawCell(const void* pDrawCtx, int a, int b, int c)
{
    const auto* pCell = static_cast<const stCellDrawCtx*>(pDrawCtx);
    m_recorder.Record([&] {
        // -2 stands for a draw with no cell context.
        drawnCells.push_back(pCell ? pCell->nCellIndex : -2);
        drawArgs.push_back({a, b, c});
    });
    m_recorder.ShowDraw(
        [&] { return DrawCall("DrawCell").Object("title", nHandle).Cell(pCell).Number(a).Number(b).Number(c); });
}

IFactoryObject* SimObjFactory::Create(const char* szTypeName)
{
    // A refused creation is not recorded.
    if (!bCanCreate)
        return nullptr;
    m_recorder.Record([&] { createdTypes.push_back(szTypeName ? szTypeName : ""); });
    // Handles count from 1 in creation order, e.g. the third picture made gets 3; Destroy only
    // records, so pictures stay and handles never repeat.
    pictures.emplace_back(static_cast<int>(pictures.size()) + 1, m_recorder);
    return static_cast<IFactoryObject*>(&pictures.back());
}

void SimObjFactory::Destroy(const char*, int nHandle)
{
    m_recorder.Record([&] { destroyed.push_back(nHandle); });
}
