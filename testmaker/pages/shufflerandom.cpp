/*
 * Keeps one generator for the whole run, seeded on first use.
 */
#include "testmaker/pages/shufflerandom.h"

QRandomGenerator &shuffleRandom()
{
    static QRandomGenerator generator(QRandomGenerator::system()->generate());
    return generator;
}
