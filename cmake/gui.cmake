# The windows and the program. Filled in with the windows.
