@echo off
set A=%1%2
echo [%A%] 100%% %0
if "%A%"=="onetwo" goto done
echo no
:done
if errorlevel 4294967296 echo wrapped
exit 7
