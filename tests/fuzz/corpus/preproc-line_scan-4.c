x /* open
y
