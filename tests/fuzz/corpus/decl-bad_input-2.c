int (((((x
