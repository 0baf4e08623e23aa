#bad
