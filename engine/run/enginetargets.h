#pragma once
// What the distributor's parsers ask of the engine: which object owns a tag,
// whether the form has a table.

#include "engine/model/distsettings.h"
#include "engine/run/showctrl.h"

class EngineTargets : public DistributeTargets {
public:
    explicit EngineTargets(CShowCtrl &engine) : m_engine(engine) {}
    int FindTagOwner(const QString &tag) const override { return m_engine.FindTagOwner(tag, 0); }
    bool HasTable() const override { return m_engine.m_doc.m_pTable != nullptr; }
    // The cross table keeps its key itself; it is read with the cross table.
    void SetCrossTableKey(int, int) override {}

private:
    CShowCtrl &m_engine;
};
