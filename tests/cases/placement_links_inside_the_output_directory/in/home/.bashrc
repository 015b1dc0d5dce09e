# the user's own settings
