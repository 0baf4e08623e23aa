one
#error  bad /* thing */  
two
