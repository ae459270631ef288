#pragma once

// Whether damage in the data file was met since the watch was made, by any
// read or write of the program (DataFileDamage). A report or a change that
// met it has failed; the session tells the user of the damage, once for
// the run, so the failure needs no box of its own.
class DamageWatch
{
public:
    DamageWatch();

    bool metDamage() const;

private:
    const int m_meetingsAtStart;
};
