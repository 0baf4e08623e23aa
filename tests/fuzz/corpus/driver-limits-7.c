#bad
#bad
