// The places that the whole world knows.

#define START_ROOM "/room/hall"
#define LIMBO "/secure/limbo"
#define PLAYER "/secure/player"
#define SAVE_DIRECTORY "/save/"
#define DATA_DIRECTORY "/data/"
#define LOG_DIRECTORY "/log/"
#define ERROR_LOG "/log/errors"
