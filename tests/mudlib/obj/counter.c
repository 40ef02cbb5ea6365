// Numbers the scratch files. It outlives the master and the simul_efun object, which some tests destruct.

int count;

int next() { return ++count; }
