// The places that the whole world knows.

#define START_ROOM "/room/hall"
#define LIMBO "/secure/limbo"
#define PLAYER "/secure/player"
#define SAVE_DIRECTORY "/save/"
