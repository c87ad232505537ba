<?xml version="1.0" encoding="UTF-8"?>
<tileset name="tiny" tilewidth="8" tileheight="8" tilecount="4" columns="2"><tileoffset x="1" y="-1"/><image source="../tiny.png" width="16" height="16"/><tile id="2"><properties><property name="k" value="v"/></properties></tile></tileset>
