/* no function here */
int value = 3;

