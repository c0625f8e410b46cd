#include "game_video.h"

bool Video::isVideoFile( const std::string & /*fileName*/, std::string & /*path*/ )
{
    return false;
}

int Video::ShowVideo( const std::string & /*fileName*/, VideoAction /*action*/, const std::vector<norvane::RectBase2D<int, int>> & /*regions*/ )
{
    return 0;
}
