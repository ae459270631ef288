#include "core/store/DamageWatch.h"

#include "core/store/DataFileDamage.h"

DamageWatch::DamageWatch() : m_meetingsAtStart(DataFileDamage::meetings()) {}

bool DamageWatch::metDamage() const
{
    return DataFileDamage::meetings() != m_meetingsAtStart;
}
