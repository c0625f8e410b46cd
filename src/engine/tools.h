// Small free functions used all over the program: text trimming, case
// folding, number formatting and parsing, placeholder substitution, splitting,
// whole-file reading and writing, CRC-32, and the integer geometry of lines,
// arcs, angles and rectangles. Text functions work on bytes with the character
// classes of the POSIX locale (only ASCII letters, digits and blanks count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "math_base.h"

std::string StringTrim( std::string text );
std::string StringLower( std::string text );
std::string GetStringShort( int value );
uint32_t CountBits( uint32_t value );

void StringReplace( std::string & text, const char * pattern, const std::string & replacement );
void StringReplace( std::string & text, const char * pattern, int value );

std::string InsertString( const std::string & text, size_t position, const char * insertion );
int Sign( int value );

// Writes beside the target and renames over it only once every write, flush and close
// succeeded: a failed save returns false and leaves the old file as it was.
bool SaveMemToFile( const std::vector<uint8_t> & data, const std::string & path );
// The whole content of a regular file; empty when it cannot be read, is empty or is not a
// regular file.
std::vector<uint8_t> LoadFileToMem( const std::string & path );

std::string GetHexString( int value, int width = 8 );
int GetInt( const std::string & text );
std::vector<std::string> StringSplit( const std::string & text, const std::string & separator );

namespace norvane {
    double GetAngle( const Point & from, const Point & to );
    std::vector<Point> GetEuclideanLine( const Point & from, const Point & to, uint32_t step );
    std::vector<Point> GetLinePoints( const Point & from, const Point & to, int step );
    std::vector<Point> GetArcPoints( const Point & from, const Point & to, const Point & apex, int step );
    int32_t GetRectIndex( const std::vector<Rect> & rects, const Point & point );
    std::pair<Rect, Point> Fixed4Blit( const Rect & area, const Rect & clip );
    Rect getBoundaryRect( const Rect & a, const Rect & b );
    uint32_t calculateCRC32( const uint8_t * data, size_t length );
} // namespace norvane
