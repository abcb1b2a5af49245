/*
 * Setting the data path, even to the same one, also flags the form changed and a data reload.
 */
#include "engine/run/designdatafile.h"

#include "engine/run/showctrl.h"

void SetDesignDataFile(CShowCtrl &engine, const QString &path)
{
    engine.m_strDataPath = path;
    engine.SetFormChanged();
    engine.SetDataReloadNeeded();
}

QString DesignDataFile(const CShowCtrl &engine)
{
    return engine.m_strDataPath;
}
