#pragma once

// Whether damage in the data file was met since the watch was made, by any
// read or write of the program (DataFileDamage). A report or a change that
// met it has failed. The session tells the user of the damage once for the
// run, as it is first met: a failure that met it first needs no box of its
// own, but one that meets it once it is known (the session's box was shown
// for an earlier failure) tells it in its own window.
class DamageWatch
{
public:
    DamageWatch();

    bool metDamage() const;
    // Whether damage was met and first became known since the watch was
    // made: the session's box tells of this very failure.
    bool toldBySession() const;

private:
    const int m_meetingsAtStart;
    const bool m_knownAtStart;
};
