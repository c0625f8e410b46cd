// The shape shared by the identifier tables: one row per id, in the order the ids
// run, so that an id indexes its own row. Each table checks that order when it is
// compiled.
#pragma once

#include <cstddef>

struct IdentifierName
{
    int id;
    const char * name;
};

// True when row i of the table has id i, for every row.
template <typename Row, size_t count>
constexpr bool rowsFollowIds( const Row ( &rows )[count] )
{
    for ( size_t i = 0; i < count; ++i ) {
        if ( rows[i].id != static_cast<int>( i ) ) {
            return false;
        }
    }
    return true;
}
