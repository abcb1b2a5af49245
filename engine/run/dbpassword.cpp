/*
 * Keeps the database password in the engine; the getter's reference lives no longer than the
 * engine.
 */
#include "engine/run/dbpassword.h"

#include "engine/run/showctrl.h"

void SetDatabasePassword(CShowCtrl &engine, const QString &password)
{
    engine.m_strDbPassword = password;
}

const QString &DatabasePassword(const CShowCtrl &engine)
{
    return engine.m_strDbPassword;
}
