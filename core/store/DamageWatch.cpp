/*
 * Takes a snapshot of the damage count and the known flag at construction; metDamage compares the
 * live count with that snapshot.
 */
#include "core/store/DamageWatch.h"

#include "core/store/DataFileDamage.h"

DamageWatch::DamageWatch() : m_meetingsAtStart(DataFileDamage::meetings()), m_knownAtStart(DataFileDamage::isKnown()) {}

bool DamageWatch::metDamage() const
{
    return DataFileDamage::meetings() != m_meetingsAtStart;
}

bool DamageWatch::toldBySession() const
{
    return !m_knownAtStart && metDamage();
}
