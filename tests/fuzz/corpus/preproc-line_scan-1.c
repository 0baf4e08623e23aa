a/* c */b
c // gone /* too
d "/* not */ // kept" 'x' e
