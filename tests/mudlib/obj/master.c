#include "/secure/master.c"
