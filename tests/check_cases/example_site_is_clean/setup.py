import os

# The converter makes HTML/ itself but not a folder below it, as the example's README says.
os.makedirs("HTML/trips")
