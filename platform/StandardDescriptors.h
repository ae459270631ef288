#pragma once

// Standard input, output and error as the program takes them to be. A
// launcher or a script may start it with one of them closed ("2>&-"): the
// next file or connection the program opens then gets that number, and what
// is written to standard error goes into it. The log's lines went into the
// display's connection that way, and the program hung before its window
// showed; into a data file they would damage it.
class StandardDescriptors
{
public:
    // Opens /dev/null on each of the descriptors 0 to 2 that is not open;
    // those that are stay as they are. Call it first thing in main(), before
    // anything opens a file or a connection. It allocates nothing. False
    // when one of them could not be opened.
    static bool openClosedOnNull();
};
