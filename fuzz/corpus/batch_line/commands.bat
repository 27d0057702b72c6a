@echo off
echo one > OUT.TXT
type OUT.TXT | find "one" >> LOG.TXT
for %%f in (*.TXT) do echo %%f
copy OUT.TXT+LOG.TXT BOTH.TXT
dir /w
ren BOTH.TXT ALL.TXT
del *.TXT
md SUB
cd SUB
cd ..
rd SUB
