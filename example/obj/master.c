// compat-driver looks for its master here.
#include "/secure/master.c"
