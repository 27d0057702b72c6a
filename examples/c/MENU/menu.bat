@echo off
rem The desk: the menu, then the chosen entry. The launcher writes menuwork.bat, whose last
rem line (the closing command "menu") starts this file again. ESC in the menu ends the desk.
koyomi
if errorlevel 1 goto end
menuwork
:end
