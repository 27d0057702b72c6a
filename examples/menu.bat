@echo off
rem Shows the menu. A choice writes menuwork.bat, which runs the entry,
rem returns to C:\MENU and ends with the closing command "menu": this file again.
koyomi
if errorlevel 1 goto end
menuwork
:end
