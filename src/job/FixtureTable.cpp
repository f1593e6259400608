/*
 * Hands out the single process-wide table of kFixtureCount fixture rows.
 */
#include "job/FixtureTable.h"

FixtureRow *fixtureTable()
{
    static FixtureRow rows[kFixtureCount];
    return rows;
}
